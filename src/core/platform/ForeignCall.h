#pragma once

#include <cstdint>
#include <type_traits>

// Calls a function of an outside library whose calling convention is not
// known. On 32-bit Windows a library may use cdecl (the caller pops the
// arguments) or stdcall (the callee pops them); both take every argument as
// one 32-bit stack word, pushed right to left, and answer in EAX. The thunk
// pushes the words, calls, and then puts the stack pointer back where it was,
// whatever the callee popped. Elsewhere there is one convention and the call
// is direct.
#if defined(_WIN32) && defined(__i386__)
extern "C" int32_t AdeduzeCallWithStackWords(const void* function, const uint32_t* words,
                                             uint32_t count);

template <typename... Args> int32_t CallForeign(void* function, Args... args) {
    static_assert((... && (sizeof(Args) <= sizeof(uint32_t))), "one stack word per argument");
    auto word = [](auto arg) {
        if constexpr (std::is_pointer_v<decltype(arg)>)
            return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg));
        else
            return static_cast<uint32_t>(arg);
    };
    if constexpr (sizeof...(Args) == 0) {
        return AdeduzeCallWithStackWords(function, nullptr, 0);
    } else {
        const uint32_t words[] = {word(args)...};
        return AdeduzeCallWithStackWords(function, words, sizeof...(Args));
    }
}
#else
template <typename... Args> int32_t CallForeign(void* function, Args... args) {
    return reinterpret_cast<int32_t (*)(Args...)>(function)(args...);
}
#endif
