// Runs a parsed scenario against the stand-in host and prints, under each line, the
// console lines and queue messages it caused and what the add-ins returned.
#ifndef KIVO_STANDIN_SERVER_SCENARIORUNNER_H
#define KIVO_STANDIN_SERVER_SCENARIORUNNER_H

#include <stdio.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LoadedAddins.h"
#include "Scenario.h"

class ScenarioRunner {
public:
    ScenarioRunner(std::string addinDirectory, FILE *out, FILE *err);

    // Prints, under each message put on "MQ$KIVO", its decoded fields (off by default).
    void decodeKivoMessages(bool decode) { decodeKivoMessages_ = decode; }

    // Returns the program's exit status: 0, or kExitStoppedAtLine when a line could not be
    // carried out: an add-in could not be loaded, or memory ran out (reported on `err` as
    // FILE:LINE: problem; the scenario stops there).
    int run(const scenario::Scenario &scenario);

    static constexpr int kExitStoppedAtLine = 1;

private:
    using Results = std::vector<std::string>;

    // Runs one line's operation and prints what it caused. False: the scenario stops.
    bool runOperation(const scenario::Operation &operation);

    // One overload per operation; each adds its result lines. False: the scenario stops.
    bool execute(const scenario::DeclareDatabase &op, Results &results);
    bool execute(const scenario::DeclareNote &op, Results &results);
    bool execute(const scenario::SetTextItem &op, Results &results);
    bool execute(const scenario::SetTextList &op, Results &results);
    bool execute(const scenario::SetItemAtBlock &op, Results &results);
    bool execute(const scenario::DeclareIdTable &op, Results &results);
    bool execute(const scenario::DeclareTimeText &op, Results &results);
    bool execute(const scenario::DeclareQueue &op, Results &results);
    bool execute(const scenario::DeleteQueue &op, Results &results);
    bool execute(const scenario::DrainQueue &op, Results &results);
    bool execute(const scenario::FailCall &op, Results &results);
    bool execute(const scenario::ZeroHandleOnOpen &op, Results &results);
    bool execute(const scenario::DatabaseFailures &op, Results &results);
    bool execute(const scenario::ClearFaults &op, Results &results);
    bool execute(const scenario::LoadAddin &op, Results &results);
    bool execute(const scenario::CallMainEntry &op, Results &results);
    bool execute(const scenario::UnloadAddin &op, Results &results);
    bool execute(const scenario::ListRegistrations &op, Results &results);
    bool execute(const scenario::ShowCallCounts &op, Results &results);
    bool execute(const scenario::NoteHookCall &op, Results &results);
    bool execute(const scenario::CallTerm &op, Results &results);
    bool execute(const scenario::CallStampNotes &op, Results &results);
    bool execute(const scenario::FireEvent &op, Results &results);

    void callMainEntry(LoadedAddins::Addin &addin, Results &results);
    void reportHookVector(Results &results);
    // The add-in export a hook vector member holds, or `role` for any other function.
    std::string hookMemberName(int memberIndex, const char *role) const;
    // Calls a database hook member through the host, if the add-in has filled it.
    void callHookMember(int memberIndex, const char *role, const std::function<STATUS()> &call,
                        Results &results);

    // The first event or note hook call of a scenario that never creates the Kivo queue
    // gets a note: nothing it causes can arrive, which otherwise reads like a refusal.
    void noteMissingKivoQueue(Results &results);

    DWORD resolve(const scenario::HandleRef &ref) const;
    void printJournal();
    void printDecoded(const char *message, size_t length);
    void emptyReadQueues();
    void checkOpenQueueHandles();

    std::string addinDirectory_;
    FILE *out_;
    FILE *err_;
    std::string problem_;  // why an operation stopped the scenario
    std::map<std::string, DWORD> handles_;
    std::vector<std::string> readQueues_;  // emptied after each line
    LoadedAddins addins_;
    DWORD openQueueHandles_ = 0;
    std::vector<char> journalBuffer_;
    bool decodeKivoMessages_ = false;
    bool kivoQueueNamed_ = false;  // a `queue` or `deletequeue` line names it
    bool missingQueueNoted_ = false;
};

#endif
