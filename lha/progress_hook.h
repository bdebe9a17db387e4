// The hook a long piece of work calls now and then, so that its caller can
// keep a window responsive or give up on the work: an exception thrown by the
// hook ends the work and reaches the caller.
#pragma once

#include <functional>

namespace kestrow::lha {

using ProgressHook = std::function<void()>;

}  // namespace kestrow::lha
