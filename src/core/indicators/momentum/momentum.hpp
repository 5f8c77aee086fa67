#pragma once

// Builders of the momentum-oscillator family.

#include <cstddef>

#include "core/member.hpp"

namespace zentak::core::momentum {

BuildResult make_cmo(std::size_t period);

}  // namespace zentak::core::momentum
