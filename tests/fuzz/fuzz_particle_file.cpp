// Particle files: the property list, then the emitter simulated and drawn for a while.
#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace tw;

// Loads each input from the same file name, so the cache is purged first: an earlier input's
// result could otherwise be reused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::setUp();
    twfuzz::writeInput("fuzz.plist", data, size);
    ParticleSystemQuad::purgeCache();
    {
        RefPtr<ParticleSystemQuad> ps(ParticleSystemQuad::create("fuzz.plist"));
        for (int i = 0; i < 12; ++i) {
            // Six short steps, then six long ones: 0.2 + 3 = 3.2 simulated seconds, with a restart
            // after the ninth.
            ps->update(i < 6 ? 1.0f / 30 : 0.5f);
            if (i == 8) ps->resetSystem();
        }
        DrawList list;
        ps->draw(list, Affine{}, 255, 0);
        ps->stopSystem();
        ps->update(1.0f / 30);
    }
    twfuzz::tidy();
    return 0;
}
