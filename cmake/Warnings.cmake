# Warnings are errors on every target we own.
add_library(grocer_warnings INTERFACE)
target_compile_options(grocer_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Werror)

add_library(grocer_sanitizers INTERFACE)
if(GROCER_SANITIZE)
  target_compile_options(grocer_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(grocer_sanitizers INTERFACE -fsanitize=address,undefined)
endif()
if(GROCER_FUZZ)
  # Coverage for libFuzzer in everything we build; only the fuzz targets link its main. clang 14
  # cannot emit the function-type check's prologue beside coverage in coroutines, so that one
  # check of UBSan stays off here.
  target_compile_options(grocer_sanitizers INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# Every target of ours: warnings, sanitizers, the include root.
function(grocer_target_defaults target)
  target_link_libraries(${target} PRIVATE grocer_warnings grocer_sanitizers)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
