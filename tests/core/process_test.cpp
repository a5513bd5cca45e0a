#include "test_helpers.h"
