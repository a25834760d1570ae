#include "tests/workstation/support/scripted_prompt.h"
