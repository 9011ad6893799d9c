use tavrix_e2e_invisible::*;

#[test]
fn every_fragment_keeps_its_meaning() {
    assert_eq!((arg_expr(), arg_path(), arg_tt()), (1, 2, 3));
    assert_eq!(outline::<u32, 4>(&1, (2, 3), 5), 1 + 2 + 10 + 4);
    assert_eq!(hidden_value(), 7);
    assert_eq!(expressions(), [6, 6, 9, 7, 40, 3, 4, 6, 9, 6, 3, 0]);
    assert_eq!(statements(), 100 + 1 + 3 + 5 + 2 + 3);
    assert_eq!(nested(), 7);
    assert_eq!(whole_item(), 9);
}
