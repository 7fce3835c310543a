-- Approving a holiday day, and changing a day already approved, needs the
-- approval right of the database account that is logged in. The procedures
-- receive only the payroll number and the date, so they read the login
-- account with USER() (inside a procedure CURRENT_USER() is its definer).
-- Without the right the call is refused with MyError_1 and nothing changes.

CREATE TABLE holiday_approvers (
    mysql_user    VARCHAR(80)  NOT NULL,
    PRIMARY KEY (mysql_user)
) ENGINE=InnoDB;

DELIMITER //

CREATE FUNCTION func_Holiday_CanApprove() RETURNS TINYINT
    READS SQL DATA
BEGIN
    RETURN EXISTS (SELECT 1 FROM holiday_approvers WHERE mysql_user = SUBSTRING_INDEX(USER(), '@', 1));
END //

-- Refuses the change of an approved day without the right.
CREATE PROCEDURE proc_Holiday_CheckApproved(IN p_payrole VARCHAR(32), IN p_date DATE)
    READS SQL DATA
BEGIN
    IF NOT func_Holiday_CanApprove()
       AND EXISTS (SELECT 1 FROM holiday_days
                    WHERE payrole = TRIM(p_payrole) AND `date` = p_date AND status = 'APPROVED') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
END //

DROP PROCEDURE IF EXISTS proc_Holiday_SetHoliday_Working //
CREATE PROCEDURE proc_Holiday_SetHoliday_Working(IN p_payrole VARCHAR(32), IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    CALL proc_Holiday_CheckApproved(p_payrole, p_date);
    DELETE FROM holiday_days WHERE payrole = TRIM(p_payrole) AND `date` = p_date;
END //

DROP PROCEDURE IF EXISTS proc_Holiday_SetHoliday_Planning //
CREATE PROCEDURE proc_Holiday_SetHoliday_Planning(IN p_payrole VARCHAR(32), IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    CALL proc_Holiday_CheckApproved(p_payrole, p_date);
    INSERT INTO holiday_days (payrole, `date`, status) VALUES (TRIM(p_payrole), p_date, 'PLANNED')
        ON DUPLICATE KEY UPDATE status = 'PLANNED', changed_at = UTC_TIMESTAMP();
END //

DROP PROCEDURE IF EXISTS proc_Holiday_SetHoliday_Approved //
CREATE PROCEDURE proc_Holiday_SetHoliday_Approved(IN p_payrole VARCHAR(32), IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    IF NOT func_Holiday_CanApprove() THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    INSERT INTO holiday_days (payrole, `date`, status) VALUES (TRIM(p_payrole), p_date, 'APPROVED')
        ON DUPLICATE KEY UPDATE status = 'APPROVED', changed_at = UTC_TIMESTAMP();
END //

DELIMITER ;
