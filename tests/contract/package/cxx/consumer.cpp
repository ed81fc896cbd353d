// A C++ program of the Kivo task, built against the installed package through
// find_package(KivoContract): decodes a message of each header and a refused one with the
// C++ interface, and shows each field by name.
#include <kivo/JsonForm.h>
#include <kivo/MessageDecoder.h>
#include <kivo/TextForm.h>

#include <iostream>

namespace {

void Decode(const char *message) {
    const contract::DecodeResult result = contract::DecodeMessage(message);
    if (!result.ok) {
        std::cout << contract::DecodeErrorName(result.error) << ": " << result.problem << "\n";
        return;
    }
    std::cout << contract::JsonLine(result.message) << "\n";
    for (const std::string &line : contract::FieldLines(result.message))
        std::cout << "  " << line << "\n";
}

}  // namespace

int main() {
    std::cout << "contract " << contract::kContractVersion << "\n";
    Decode("[[event:24]];apps\\orders.nsf,1234:-2147483647,CN=Admin/O=Org");
    Decode("[[dbhookevent:501]];Reader,apps/orders.nsf,80000001,0");
    Decode("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
}
