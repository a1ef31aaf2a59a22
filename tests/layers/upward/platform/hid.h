#pragma once
#include "protocol/hid_api.h"
