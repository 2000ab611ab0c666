#include "vantor/kernel_state.h"

namespace VANTOR {

KernelState& Kernel() {
  // Made on first use and never destroyed: see the header.
  static KernelState* const state = new KernelState;
  return *state;
}

}  // namespace VANTOR
