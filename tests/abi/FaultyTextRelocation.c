/* Code that is not position-independent, for the faulty library of the add-in check: built
   without -fPIC in the large code model, it reaches its counter by an absolute address,
   which the loader must write into the code (a text relocation). Hidden, so that the
   library's exports stay those the check expects. */
__attribute__((visibility("hidden"))) int gFaultyCounter;

__attribute__((visibility("hidden"))) int FaultyBump(void) {
    return ++gFaultyCounter;
}
