#include "tests/qtui/support/scripted_prompt.h"
