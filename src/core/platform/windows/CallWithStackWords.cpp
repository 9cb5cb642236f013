// The thunk behind CallForeign on 32-bit Windows (platform/ForeignCall.h).
// The stack pointer is kept in EDI, which both conventions preserve, and put
// back after the call: a cdecl callee leaves its arguments for us to pop, a
// stdcall callee pops them itself, and either way the stack ends as it began.
#include "platform/ForeignCall.h"

asm(R"(
    .text
    .globl _AdeduzeCallWithStackWords
    .def _AdeduzeCallWithStackWords; .scl 2; .type 32; .endef
_AdeduzeCallWithStackWords:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %edi, %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");
