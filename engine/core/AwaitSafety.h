#pragma once

#include <type_traits>

namespace engine::detail {

// g++ 12 destroys a lambda (or a braced aggregate) that is created inside a co_await
// expression twice. That is harmless for lambdas that capture by reference or only plain
// values, and corrupts memory for lambdas that own something (a shared_ptr, a string, a
// vector captured by value). Engine calls that take a callable often written inside co_await
// reject such temporaries at compile time: name the lambda before the co_await instead.
template <class F>
inline constexpr bool kSafeAwaitOperand =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

}  // namespace engine::detail
