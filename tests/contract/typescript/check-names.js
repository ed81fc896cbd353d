// Prints each name that a generated reader exports and that JavaScript or the DOM already
// gives a global of (as TypeScript's own library declares them: Error, Event, Text, ...):
// inside the reader's module that name hides the global, so its code and its users reach
// the reader's type where they meant the language's. Exits 1 when there is one.
// usage: node check-names.js TYPESCRIPT_FOLDER SCRIPT_FILE READER.ts...
// where SCRIPT_FILE is a TypeScript file that is no module (no import, no export), from
// which the globals are seen.
"use strict";

const [typescriptFolder, scriptFile, ...readers] = process.argv.slice(2);
const ts = require(typescriptFolder);

const program = ts.createProgram([scriptFile, ...readers], {
  noEmit: true,
  target: ts.ScriptTarget.ES2022,
  lib: ["lib.es2023.d.ts", "lib.dom.d.ts", "lib.dom.iterable.d.ts"],
  types: [],
});
const checker = program.getTypeChecker();
const script = program.getSourceFile(scriptFile);
const everything = ts.SymbolFlags.Value | ts.SymbolFlags.Type | ts.SymbolFlags.Namespace;
const globals = new Set(
  checker.getSymbolsInScope(script.statements[0], everything).map((symbol) => symbol.name));
if (!globals.has("Error") || !globals.has("Text")) {
  console.log(`the globals were not found (${globals.size} names seen from ${scriptFile})`);
  process.exit(1);
}

let clashes = 0;
let exported = 0;
for (const reader of readers) {
  const module = checker.getSymbolAtLocation(program.getSourceFile(reader));
  for (const symbol of checker.getExportsOfModule(module)) {
    exported++;
    if (globals.has(symbol.name)) {
      clashes++;
      console.log(`${reader}: exports ${symbol.name}, which hides the global ${symbol.name}`);
    }
  }
}
console.log(`${exported} names exported, ${clashes} of them a global's`);
process.exit(clashes > 0 || exported === 0 ? 1 : 0);
