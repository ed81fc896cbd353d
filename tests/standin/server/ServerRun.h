// Runs the stand-in server as built, in the tests' work folder, and collects what it wrote
// and its exit status.
#ifndef KIVO_TESTS_STANDIN_SERVER_SERVERRUN_H
#define KIVO_TESTS_STANDIN_SERVER_SERVERRUN_H

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct ServerRun {
    int status = -1;
    std::string out, err;
};

inline std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the server in the work folder with these (shell-quoted) arguments, after the shell
// commands `before` (a ulimit); its output goes to files named for the run, as the tests
// may run at the same time.
inline ServerRun RunServer(const std::string &name, const std::string &arguments,
                           const std::string &before = "") {
    const std::string dir = KIVO_WORK_DIR;
    mkdir(dir.c_str(), 0755);
    const std::string command = "cd '" + dir + "' && " + before + " '" KIVO_SERVER_PATH "' " +
                                arguments + " >" + name + ".out 2>" + name + ".err";
    ServerRun run;
    const int result = std::system(command.c_str());
    if (result != -1 && WIFEXITED(result)) run.status = WEXITSTATUS(result);
    run.out = ReadFile(dir + "/" + name + ".out");
    run.err = ReadFile(dir + "/" + name + ".err");
    return run;
}

// The folder may not exist yet: the tests run in any order, several at once.
inline void WriteScenario(const std::string &name, const std::string &text) {
    mkdir(KIVO_WORK_DIR, 0755);
    std::ofstream(std::string(KIVO_WORK_DIR) + "/" + name, std::ios::binary) << text;
}

#endif
