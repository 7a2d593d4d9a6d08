# Strict warnings for our own targets only (never for Qt's generated code
# we do not control, which is fine with these flags anyway).
function(cpc_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
