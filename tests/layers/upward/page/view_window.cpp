#include "page/b.h"
#include "ui/w.h"
