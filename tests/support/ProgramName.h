// Runs a scope as if the program had been started under another name: the add-ins read
// glibc's program_invocation_short_name, which is a writable global.
#ifndef KIVO_TESTS_PROGRAMNAME_H
#define KIVO_TESTS_PROGRAMNAME_H

#include <errno.h>

#include <string>

class ProgramNamedAs {
public:
    explicit ProgramNamedAs(std::string name)
        : name_(std::move(name)), saved_(program_invocation_short_name) {
        program_invocation_short_name = &name_[0];
    }
    ~ProgramNamedAs() { program_invocation_short_name = saved_; }
    ProgramNamedAs(const ProgramNamedAs &) = delete;
    ProgramNamedAs &operator=(const ProgramNamedAs &) = delete;

private:
    std::string name_;
    char *saved_;
};

#endif
