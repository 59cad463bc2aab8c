#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ShellOpen.h"

// A shell that starts nothing and records every start it is asked for, with the group the
// start belongs to. It reports each start as made, except starts of `failingFile`.
class RecordingShell : public ShellOpen {
public:
    struct Call {
        std::string file, parameters, directory;
        int show = 0;
        int group = -1;  // as the last BeginGroup named it; -1 before any
        std::string groupName;
        bool operator==(const Call&) const = default;
    };

    void BeginGroup(int nGroup, std::string_view groupName) override {
        groups.push_back(nGroup);
        m_group = nGroup;
        m_groupName = groupName;
    }
    bool Open(std::string_view file, std::string_view parameters, std::string_view directory,
              int nShowCmd) override {
        calls.push_back({std::string(file), std::string(parameters), std::string(directory),
                         nShowCmd, m_group, m_groupName});
        if (log != nullptr)
            log->push_back("open " + std::string(file) + " [" + std::string(parameters) + "] " +
                           std::to_string(nShowCmd));
        return file != failingFile;
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const Call& call : calls)
            files.push_back(call.file);
        return files;
    }

    std::vector<Call> calls;
    std::vector<int> groups;  // every BeginGroup, in order
    std::string failingFile;
    // Where other fakes write too, when a test needs the order of everything that happened.
    std::vector<std::string>* log = nullptr;

private:
    int m_group = -1;
    std::string m_groupName;
};
