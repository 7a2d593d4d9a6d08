# Warnings for our own targets only (never for Qt's generated code we do not
# control). They stay warnings in a user's build, whatever compiler or Qt it
# uses; the developer and CI presets turn them into errors.
option(CPC_WERROR "Treat warnings in the project's own code as errors" OFF)

function(cpc_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CPC_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
