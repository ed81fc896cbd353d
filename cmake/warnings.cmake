# Warnings are errors everywhere, on g++ and clang alike.
add_library(kivo_warnings INTERFACE)
target_compile_options(kivo_warnings INTERFACE -Wall -Wextra -Werror)
