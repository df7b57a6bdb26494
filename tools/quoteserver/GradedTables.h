// The graded information service of the loopback server: 3082 requests answered by function
// from the tables of its data's graded\ folder (written on the first start), each answer with
// the "2003" prefix, the frame head and the shared check word, echoing the request's owner.
// A test may make the next answer of a function an error ("graded FUNCTION FLAG TEXT").
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GradedTables {
public:
    // Writes the tables that are missing; false (with why) when the folder cannot be written.
    bool Open(const std::string& dataFolder, std::string& why);
    // The answer packet of a request (type 3082), empty when none is due; function is set to
    // the request's function whenever one could be read (0 otherwise).
    // requestText (when given) receives the request's table text.
    std::vector<uint8_t> Answer(const uint8_t* packet, size_t length, uint16_t& function,
                                std::string* requestText = nullptr);
    // The next answer of the function carries the flag and the text: a positive flag an error
    // table (error_no the flag), a negative one the text alone.
    void SetNextError(uint16_t function, int32_t flag, const std::string& text);

private:
    std::string TableText(uint16_t function) const;
    bool ApplicationMatchesTables(const std::string& request) const;
    std::string folder_;
    std::map<uint16_t, std::pair<int32_t, std::string>> nextErrors_;
};
