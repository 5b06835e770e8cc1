#pragma once
// The app tests' older name for the shared Qt test support.
#include "QtTestSupport.h"
