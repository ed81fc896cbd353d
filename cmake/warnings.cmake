# Warnings are errors everywhere, on g++ and clang alike.
add_library(kivo_warnings INTERFACE)
target_compile_options(kivo_warnings INTERFACE -Wall -Wextra -Werror)

# What ships (the add-ins and common/) is held to more: no name that hides another, and no
# conversion that can change a value without a cast that says so.
add_library(kivo_addin_warnings INTERFACE)
target_link_libraries(kivo_addin_warnings INTERFACE kivo_warnings)
target_compile_options(kivo_addin_warnings INTERFACE -Wshadow -Wconversion)
