// What the stand-in host received from the add-ins: console lines and queue messages,
// taken from its journal in order, and the program name the add-ins identify.
#ifndef KIVO_TESTS_EMEXT_HOSTOUTPUT_H
#define KIVO_TESTS_EMEXT_HOSTOUTPUT_H

#include <string>
#include <vector>

extern const char kKivoQueue[];

struct HostOutput {
    std::vector<std::string> console;
    // Messages put on "MQ$KIVO", each exactly the bytes given to MQPut.
    std::vector<std::string> messages;
};

// Takes every entry of the host's journal.
HostOutput TakeHostOutput();
inline std::vector<std::string> TakeMessages() { return TakeHostOutput().messages; }

// Runs a scope with program_invocation_short_name set, as if the program had been
// started under that name.
class ProgramNamedAs {
public:
    explicit ProgramNamedAs(const char *name);
    ~ProgramNamedAs();
    ProgramNamedAs(const ProgramNamedAs &) = delete;
    ProgramNamedAs &operator=(const ProgramNamedAs &) = delete;

private:
    std::string name_;
    char *saved_;
};

#endif
