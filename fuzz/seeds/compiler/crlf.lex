стол м 1b
ёлка ж 3*a # comment
@prefixes2 7 0,24
@delta шл св 0 marks=y@5 base=йти codes=zi
