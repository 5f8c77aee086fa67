// Reads one JSON text from each file named on the command line (raw bytes,
// so texts that are not valid UTF-8 reach the reader) and prints, per file,
// "ok" or the reader's error with its position.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "json/value.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        zentak::json::Reader reader(text);
        zentak::json::Value value;
        if (zentak::json::read_document(reader, value)) {
            std::cout << "ok\n";
        } else {
            std::cout << reader.error_text() << '\n';
        }
    }
    return 0;
}
