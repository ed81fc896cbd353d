/* A C program of the Kivo task, built against the installed package through pkg-config:
   decodes a message of each header and a refused one. */
#include <stdio.h>
#include <string.h>

#include <kivo/kivo_decode.h>

static void Decode(const char *message) {
    char *error = NULL;
    char *json = kivo_decode_json(message, strlen(message), &error);
    printf("%s\n", json ? json : error);
    kivo_free(json);
    kivo_free(error);
}

int main(void) {
    printf("contract %s\n", kivo_contract_version());
    Decode("[[event:24]];apps\\orders.nsf,1234:-2147483647,CN=Admin/O=Org");
    Decode("[[dbhookevent:501]];Reader,apps/orders.nsf,80000001,0");
    Decode("[[event:2]];apps\\a,b.nsf,CN=Admin/O=Org");
    return 0;
}
