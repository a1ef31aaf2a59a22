#pragma once
#include "common/a.h"
#include "protocol/frame.h"
