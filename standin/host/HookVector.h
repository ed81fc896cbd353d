// The host's database hook vector, as the rest of the host sees it.
#ifndef KIVO_STANDIN_HOOKVECTOR_H
#define KIVO_STANDIN_HOOKVECTOR_H

namespace standin {

// Puts every member back to its host sentinel. Called with the model's mutex held.
void RestoreHookVector();

}  // namespace standin

#endif
