// unit_trainer's report and net_trainer's, whole, as the trainers print them (each led by an
// empty line): the weight files of the option tests are made of them.
#pragma once

#include <string>

inline const std::string RAPPORTO_UNITA_INTERO =
    "\nPercettrone:\n\t W1: 0.042967, W2: 0.029020, bias: -0.019373\n";
inline const std::string RAPPORTO_RETE_INTERO =
    "\nPercettroni 1, 2 e out:\n"
    "\np_ext_1.w1 = 1.581975;\np_ext_1.w2 = -2.066535;\np_ext_1.bias = -1.387014;\n"
    "\np_ext_2.w1 = -1.059334;\np_ext_2.w2 = 0.707257;\np_ext_2.bias = 0.350181;\n"
    "\npout.w1 = 0.163974;\npout.w2 = 0.202448;\npout.bias = -0.152495;\n";
