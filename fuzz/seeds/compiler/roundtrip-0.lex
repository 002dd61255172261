# A lexicon that uses every construction of the format, for the round trip
# lexicon -> files -> dump -> lexicon -> files and for the record search.
# The words are ordinary Russian words with their usual indices; a few
# entries exist only to reach a mark, a stress letter or a field.

# Nouns of the three genders, animate and inanimate, with fleeting vowels
стол        м      1b
кружок      м      3*b
конь        мо     2b
музей       м      6c
гений       мо     7a
путь        м      8b    marks=^
котёнок     мо     3*a   marks=^
сосна       ж      1*d
няня        жо     2a
шея         ж      6b
линия       ж      7a
тень        ж      8b'   marks=Р
сирота      мо-жо  1d
окно        с      1*d
поле        с      2c
жилище      с      4a
здание      с      7a
время       с      8c    marks=^
чудовище    со     4a

