// Reads streams of kivo-decode's JSON through the reader quicktype generated from the
// schema: every object must convert, and give back the same object when written again;
// each malformed object below must be refused with the reader's own validation error.
import { readFileSync } from "fs";

import { Convert } from "./quicktype-reader";

const close = '"fields":{"path":"a","user":"b"}';
// Objects the reader must refuse, each with what is wrong with it.
const malformed: [string, string][] = [
  ["an unknown refusal", '{"error":"confused","problem":"what is wrong"}'],
  ["an unknown operation", `{"event":1,"operation":"NSFDbShut",${close}}`],
  ["an id that is text", `{"event":"1","operation":"NSFDbClose",${close}}`],
  ["a field that is a number",
   '{"event":1,"operation":"NSFDbClose","fields":{"path":7,"user":"b"}}'],
  ["an unknown text field", `{"event":1,"operation":"NSFDbClose",${close},"notUtf8":["none"]}`],
];

// The same JSON value with every object's members in one order.
function canonical(value: unknown): string {
  return JSON.stringify(value, (_key, member: unknown) => {
    if (member === null || typeof member !== "object" || Array.isArray(member)) return member;
    const members = member as { [key: string]: unknown };
    const sorted: { [key: string]: unknown } = {};
    for (const key of Object.keys(members).sort()) sorted[key] = members[key];
    return sorted;
  });
}

let failures = 0;
let read = 0;
let refused = 0;
for (const path of process.argv.slice(2)) {
  readFileSync(path, "utf8").split("\n").forEach((line, index) => {
    if (line.trim() === "") return;
    try {
      const written = Convert.kivoMessageToJson(Convert.toKivoMessage(line));
      if (canonical(JSON.parse(written)) !== canonical(JSON.parse(line))) {
        throw new Error(`written again, it is another object: ${written}`);
      }
      read++;
    } catch (error) {
      failures++;
      console.log(`${path}:${index + 1}: not read: ${String(error)}\n  ${line}`);
    }
  });
}
for (const [what, text] of malformed) {
  try {
    Convert.toKivoMessage(text);
    failures++;
    console.log(`${what} was read: ${text}`);
  } catch (error) {
    // A TypeError is the reader failing, not the reader refusing.
    if (error instanceof Error && !(error instanceof TypeError) &&
        error.message.startsWith("Invalid value")) {
      refused++;
    } else {
      failures++;
      console.log(`${what} raised ${String(error)} rather than the reader's validation error`);
    }
  }
}
console.log(`quicktype: ${read} objects read, ${refused} of ${malformed.length} malformed ` +
            `ones refused, ${failures} failures`);
process.exitCode = failures > 0 || read === 0 ? 1 : 0;
