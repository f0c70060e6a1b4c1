#pragma once

#include "resources/ResourceIds.h"

#include <QString>

// The program's string resources by number; empty for an unknown number.
QString LoadStringResource(int id);
