# Turns the stand-in server's Linux output on a scenario into the output the Windows
# add-ins must give on it:   awk -f WindowsOutput.awk NAME.out
#  - the console lines written at load go: the Windows add-ins write none;
#  - the extension-manager add-in writes "LOADING" for every notification with status 0
#    that reaches it, before anything else that notification causes;
#  - the count of AddInLogMessageText calls follows both.
# Everything else, every queue message above all, stays as it is. The order of the lines of
# an event that reached several handlers cannot be told from the Linux output: such an
# event is marked, so that the comparison fails and the scenario needs a NAME.windows.out.
# A block is a "> " line (one scenario line) and the indented lines under it.

function isLoadLine(line) {
    return line == "  console: [Quorlan:] kivoEmBridge Loaded" ||
           line == "  console: [Quorlan:] kivoDbHook Loaded" ||
           line == "  console: [Quorlan:] IsKivoProcess == TRUE"
}

# "> event EID [status N] ARG...", with no status or a status of 0.
function isSuccessfulEvent(line,    words, n) {
    n = split(substr(line, 3), words)
    if (n < 2 || words[1] != "event") return 0
    if (n >= 4 && words[3] == "status") return words[4] ~ /^(0[xX])?0+$/
    return 1
}

# How many handlers the event of the block reached, from the result line under it.
function handlersCalled(    i) {
    for (i = 2; i <= blockLines; i++) {
        if (block[i] ~ /^  no handler registered for event /) return 0
        if (block[i] ~ /^  (EMHandlerProc|the handler) returned /) return 1
        if (block[i] ~ /^  [0-9]+ handlers called; /) return block[i] + 0
    }
    return 0
}

# The console line count of a "calls:" line, less the lines gone and plus those added.
function withConsoleCount(line,    prefix, count) {
    prefix = "AddInLogMessageText "
    if (!match(line, /AddInLogMessageText [0-9]+/)) return line
    count = substr(line, RSTART + length(prefix), RLENGTH - length(prefix)) + 0
    return substr(line, 1, RSTART - 1) prefix (count - removed + added) \
           substr(line, RSTART + RLENGTH)
}

function flush(    i, handlers) {
    if (blockLines == 0) return
    print block[1]
    if (isSuccessfulEvent(block[1])) {
        handlers = handlersCalled()
        if (handlers == 1) {
            print "  console: LOADING"
            added++
        } else if (handlers > 1) {
            print "  (" handlers " handlers: the Windows output cannot be derived)"
        }
    }
    for (i = 2; i <= blockLines; i++) {
        if (isLoadLine(block[i])) {
            removed++
        } else if (block[i] ~ /^  calls: /) {
            print withConsoleCount(block[i])
        } else {
            print block[i]
        }
    }
    blockLines = 0
}

/^> / {
    flush()
    block[++blockLines] = $0
    next
}

/^  / && blockLines > 0 {
    block[++blockLines] = $0
    next
}

{
    flush()
    print
}

END { flush() }
