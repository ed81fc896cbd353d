// Reads streams of kivo-decode's JSON as the types json-schema-to-typescript generated from
// the schema: each parsed object is given the type of a message, narrowed to its own branch
// by "error", "dbhookevent" and its number, or "event" and its number (branches.ts, written
// from the contract for each message, reads every field as the type its kind has), and must
// land in the branch of its operation with every field of the type it was read as.
import { readFileSync } from "fs";

import { readBranch } from "./branches";
import { KivoMessage } from "./typed-reader";

let failures = 0;
let read = 0;
for (const path of process.argv.slice(2)) {
  readFileSync(path, "utf8").split("\n").forEach((line, index) => {
    if (line.trim() === "") return;
    const message: KivoMessage = JSON.parse(line);
    const [operation, problems] = readBranch(message);
    if (!("error" in message) && operation !== message.operation) {
      problems.push(`read as ${operation}`);
    }
    if (problems.length > 0) {
      failures++;
      console.log(`${path}:${index + 1}: ${problems.join("; ")}\n  ${line}`);
    } else {
      read++;
    }
  });
}
console.log(`json-schema-to-typescript: ${read} objects read, ${failures} failures`);
process.exitCode = failures > 0 || read === 0 ? 1 : 0;
