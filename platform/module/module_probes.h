// What only the tests of the module's users look at.
#pragma once

// Resources loaded with LoadResource and not yet freed.
int liveResources();
