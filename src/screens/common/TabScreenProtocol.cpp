/*
 * Empty defaults make both of these steps optional for a screen.
 */
#include "screens/common/TabScreenProtocol.h"

void TabScreenProtocol::feedShown(TabScreenInputsProtocol&) {}

void TabScreenProtocol::prepare(TabScreenInputsProtocol&) {}
