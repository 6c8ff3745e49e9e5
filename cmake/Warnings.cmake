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
if(GROCER_SANITIZE_THREAD)
  if(GROCER_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  target_compile_options(grocer_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(grocer_sanitizers INTERFACE -fsanitize=thread)
endif()

# Every target of ours: warnings, sanitizers, the include root.
function(grocer_target_defaults target)
  target_link_libraries(${target} PRIVATE grocer_warnings grocer_sanitizers)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
