стол мм 1b
лук м 1q
@prefixes1 5000 1
@delta
стол м 1b row=x
слово с 1a marks=ЦЧЫЬЩЪС
