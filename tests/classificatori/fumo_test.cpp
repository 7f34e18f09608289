/*
 * Runs unit_classifier under Xvfb until its text and a VERDE pixel at (450, 250) appear, then
 * requires a key to end it with status 0 and 10000 output lines.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "supporto.h"

using namespace supporto;

TEST(Fumo, UnitClassifierEndsOnKey) {
    Xvfb x;
    Processo p(programma("unit_classifier"));
    ASSERT_TRUE(p.attendi_testo("previsione", 20));
    Immagine im = attendi_immagine([](const Immagine& i) { return i.at(450, 250) == VERDE; });
    EXPECT_EQ(im.at(450, 250), VERDE);
    premi_tasto();
    ASSERT_TRUE(p.attendi(10));
    EXPECT_TRUE(WIFEXITED(p.stato()));
    EXPECT_EQ(WEXITSTATUS(p.stato()), 0);
    EXPECT_EQ(righe(p.uscita()).size(), 10000u);
}
