// Another vendor's add-in as a server may load it beside ours: it exports the same entry
// point names as both of ours and does nothing with them.
extern "C" {
unsigned short MainEntryPoint(void) {
    return 0;
}
unsigned short EMHandlerProc(void *) {
    return 0;
}
unsigned short kivoTerm(void *) {
    return 0;
}
unsigned short kivoNoteOpen(void *) {
    return 0;
}
unsigned short kivoNoteUpdate(void *) {
    return 0;
}
unsigned short kivoDbStampNotes(void *) {
    return 0;
}
}
