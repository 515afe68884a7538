// Placeholder until fault handling lands: nothing is installed.
#include "runtime/faults.hpp"

namespace orvane {

void Install_Fault_Handlers(sigjmp_buf&) {}
void Remove_Fault_Handlers() {}
Fault Last_Fault() { return {Program_Error, "unhandled signal"}; }

}  // namespace orvane
