// Many seeds, rates and gates at once: each trainer's whole trace, byte for byte, is the
// independent model's. At the rates where XOR and XNOR never settle, one rounding done otherwise
// (a product of three factors associated another way, a sum added in another order) grows from
// epoch to epoch until a printed digit differs; among a few hundred runs, dozens show any such
// slip, where a handful of runs at the default rate shows none.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "aiuti.h"
#include "simulatore.h"
#include "supporto.h"

using namespace supporto;

namespace {

const char* const NOMI[6] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR"};
// From the default to the rates at which the gates no line separates swing for all their epochs.
const char* const TASSI[] = {"0.2", "0.5", "3", "10", "30"};
const unsigned SEMI = 5;

struct corsa_casuale {
    bool rete;  // net_trainer, else unit_trainer
    int porta;
    unsigned seme;
    const char* tasso;
};

std::string descrivi(const corsa_casuale& c) {
    return std::string(c.rete ? "net_trainer" : "unit_trainer") + " --gate " + NOMI[c.porta] + " --seed " +
           std::to_string(c.seme) + " --rate " + c.tasso;
}

// The model's whole text of the run; whether it learns its gate in `appresa`.
std::string testo_del_modello(const corsa_casuale& c, bool* appresa) {
    double lr = std::strtod(c.tasso, nullptr);
    if (c.rete) {
        simulatore::corsa_rete r =
            simulatore::simula_net_trainer(c.porta, 10000, simulatore::pesi_casuali_rete(c.seme, lr));
        *appresa = r.convergente;
        return r.testo;
    }
    simulatore::corsa_unita u =
        simulatore::simula_unit_trainer(c.porta, c.seme, 10000, simulatore::ordine_gradiente::stabilito, lr);
    *appresa = u.convergente;
    return u.testo;
}

// What is wrong with the run, against the model's text computed while it runs: nothing when
// it ended with status 0, its stderr line only when the model's run does not learn its gate,
// and its stdout the model's text.
std::string verifica(const corsa_casuale& c) {
    Processo p(avvio{.eseguibile = programma(c.rete ? "net_trainer" : "unit_trainer"),
                     .argomenti = {"--gate", NOMI[c.porta], "--seed", std::to_string(c.seme), "--rate",
                                   c.tasso, "--no-window"},
                     .senza_display = true});
    bool appresa = false;
    const std::string atteso = testo_del_modello(c, &appresa);
    if (!p.attendi(300)) return "did not end";
    std::string esito;
    testing::AssertionResult uscita = uscito_con_zero(p.stato());
    if (!uscita) esito += std::string(uscita.message()) + "; ";
    // A run without a replay says which options give one.
    const std::string errori = appresa
                                   ? ""
                                   : "La porta " + std::string(NOMI[c.porta]) +
                                         " non è stata appresa in 10000 epoche; nessuna ripresa: la mostrano "
                                         "--step e --film\n";
    if (p.errori() != errori) esito += "stderr «" + p.errori() + "», not «" + errori + "»; ";
    testing::AssertionResult testo = stesso_testo(atteso, p.uscita());
    if (!testo) esito += testo.message();
    return esito;
}

// A child of this test that runs and checks one run and writes what is wrong with it to
// `rapporto`: exit status 0 when nothing is. Each is a process of its own, so that runs and
// models go on side by side, and each is forked, as it forks its program, from a process with
// no other thread.
pid_t avvia_verifica(const corsa_casuale& c, const std::string& rapporto) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string esito = verifica(c);
        std::FILE* f = std::fopen(rapporto.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(esito.data(), 1, esito.size(), f);
            std::fclose(f);
        }
        _exit(esito.empty() ? 0 : 1);
    }
    return pid;
}

struct in_corso {
    corsa_casuale corsa;
    pid_t pid;
    std::string rapporto;
};

}  // namespace

// Both trainers, every gate, five rates, five seeds: 300 runs, several at once, each against its
// model computed meanwhile.
TEST(SemiETassi, EveryRunIsTheModels) {
    std::vector<corsa_casuale> corse;
    for (bool rete : {false, true})
        for (int porta = 0; porta < 6; porta++)
            for (const char* tasso : TASSI)
                for (unsigned seme = 1; seme <= SEMI; seme++) corse.push_back({rete, porta, seme, tasso});
    // Each check is two processes, the program and its model.
    const size_t insieme = static_cast<size_t>(std::max(2L, sysconf(_SC_NPROCESSORS_ONLN) / 2));
    cartella_temporanea cartella;
    std::list<in_corso> attive;
    size_t prossima = 0;
    const double limite = adesso() + 480;
    while (prossima < corse.size() || !attive.empty()) {
        while (prossima < corse.size() && attive.size() < insieme) {
            std::string rapporto = (cartella.percorso / std::to_string(prossima)).string();
            attive.push_back({corse[prossima], avvia_verifica(corse[prossima], rapporto), rapporto});
            prossima++;
        }
        for (auto it = attive.begin(); it != attive.end();) {
            int stato = 0;
            if (waitpid(it->pid, &stato, WNOHANG) != it->pid) {
                ++it;
                continue;
            }
            EXPECT_EQ(descrivi_stato(stato), "exit status 0")
                << descrivi(it->corsa) << ": " << leggi_file(it->rapporto);
            it = attive.erase(it);
        }
        if (adesso() >= limite) {
            for (const in_corso& r : attive) kill(r.pid, SIGKILL);
            FAIL() << attive.size() << " runs still going, among them " << descrivi(attive.front().corsa);
        }
        dormi(0.005);
    }
}
