# The gate of a build, named as the window names it. Empty keeps each program's own gate (AND for
# the trainers and net_classifier, OR for unit_classifier); a name gives every program of the
# build that gate, as the compile-time constant PERCETTRONI_TIPO. Names are read in any case.
set(PERCETTRONI_NOMI_PORTE AND OR XOR NAND NOR XNOR)
set(PERCETTRONI_PORTA "" CACHE STRING
  "Gate of every program of this build: AND, OR, XOR, NAND, NOR or XNOR (empty: each program's own)")
set_property(CACHE PERCETTRONI_PORTA PROPERTY STRINGS "" ${PERCETTRONI_NOMI_PORTE})

# percettroni_codice_porta(NAME VAR): VAR gets the gate's code, 0 AND to 5 XNOR, in the order
# of the list above; an unknown name stops the configure step.
function(percettroni_codice_porta nome variabile)
  string(TOUPPER "${nome}" maiuscolo)
  list(FIND PERCETTRONI_NOMI_PORTE "${maiuscolo}" codice)
  if(codice EQUAL -1)
    list(JOIN PERCETTRONI_NOMI_PORTE ", " nomi)
    message(FATAL_ERROR "percettroni: unknown gate \"${nome}\"; the gates are ${nomi}")
  endif()
  set(${variabile} ${codice} PARENT_SCOPE)
endfunction()

# percettroni_porta_di(TARGET NAME): builds TARGET's program for the named gate.
function(percettroni_porta_di bersaglio nome)
  percettroni_codice_porta("${nome}" codice)
  target_compile_definitions(${bersaglio} PRIVATE PERCETTRONI_TIPO=${codice})
endfunction()

# Checked at once, so a wrong name fails the configure step even before any target exists.
if(NOT PERCETTRONI_PORTA STREQUAL "")
  percettroni_codice_porta("${PERCETTRONI_PORTA}" PERCETTRONI_CODICE_PORTA)
endif()
