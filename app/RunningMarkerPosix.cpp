// SPDX-License-Identifier: MIT
#include "app/RunningMarker.h"

// Makes no mark here: m_handle stays null and destruction releases nothing.
RunningMarker::RunningMarker() = default;

RunningMarker::~RunningMarker() = default;
