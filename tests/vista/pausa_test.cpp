// The pause's request to nanosleep, seen by a nanosleep of this test program's own: a definition
// in the executable takes the place of the C library's for the view's call.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <time.h>

#include <cerrno>
#include <vector>

#include "process/processo.h"

namespace {

struct chiamata {
    timespec richiesta;
    bool con_resto;
    int esito;
    int errore;
};

bool registrando = false;
std::vector<chiamata> chiamate;

}  // namespace

// Passes every call on to the next nanosleep in the lookup order and, while recording, keeps
// what was asked and what the real call answered.
extern "C" int nanosleep(const timespec* richiesta, timespec* resto) {
    using funzione = int (*)(const timespec*, timespec*);
    static funzione successiva = reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "nanosleep"));
    int esito = successiva(richiesta, resto);
    int errore = errno;
    if (registrando) chiamate.push_back({*richiesta, resto != nullptr, esito, errore});
    errno = errore;
    return esito;
}

namespace {

// The calls one pause makes.
std::vector<chiamata> chiamate_di(int ms) {
    chiamate.clear();
    registrando = true;
    sleep_ms(ms);
    registrando = false;
    return chiamate;
}

TEST(Pausa, AsksNanosleepOnceForSecondsAndNanoseconds) {
    struct caso {
        int ms;
        long secondi;
        long nanosecondi;
    };
    const caso casi[] = {{100, 0, 100000000}, {1001, 1, 1000000}, {0, 0, 0}};
    for (const caso& c : casi) {
        std::vector<chiamata> v = chiamate_di(c.ms);
        ASSERT_EQ(v.size(), 1u) << c.ms << " ms";
        EXPECT_EQ(v[0].richiesta.tv_sec, c.secondi) << c.ms << " ms";
        EXPECT_EQ(v[0].richiesta.tv_nsec, c.nanosecondi) << c.ms << " ms";
        EXPECT_FALSE(v[0].con_resto) << c.ms << " ms: no remaining time is asked for";
        EXPECT_EQ(v[0].esito, 0) << c.ms << " ms";
    }
}

TEST(Pausa, NegativeCountIsRefusedAtOnce) {
    // -5 / 1000 and -5 % 1000 truncate toward zero: 0 s and -5 ms, an interval nanosleep rejects
    // without sleeping.
    std::vector<chiamata> v = chiamate_di(-5);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].richiesta.tv_sec, 0);
    EXPECT_EQ(v[0].richiesta.tv_nsec, -5000000);
    EXPECT_FALSE(v[0].con_resto);
    EXPECT_EQ(v[0].esito, -1);
    EXPECT_EQ(v[0].errore, EINVAL);
}

}  // namespace
