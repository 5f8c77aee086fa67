#pragma once

// Builders of the indicators that read the close together with a reference
// series.

#include "core/member.hpp"

namespace zentak::core::reference {

BuildResult make_estimated_leverage_ratio();

}  // namespace zentak::core::reference
