#pragma once
#include "page/b.h"
