// What the stand-in host received, taken from its journal in order.
#ifndef KIVO_TESTS_HOSTJOURNAL_H
#define KIVO_TESTS_HOSTJOURNAL_H

#include <string>
#include <vector>

extern const char kKivoQueue[];

struct HostJournal {
    std::vector<std::string> console;
    // Each put on "MQ$KIVO", exactly the bytes given to MQPut.
    std::vector<std::string> messages;
};

// Every host call the stand-in refused as a misuse since its last reset, one text each;
// reading them does not take them.
std::vector<std::string> HostMisuses();

// Takes every entry of the host's journal.
HostJournal TakeHostJournal();
inline std::vector<std::string> TakeMessages() {
    return TakeHostJournal().messages;
}

#endif
